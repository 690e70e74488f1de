/*
 * Looks up bands and items by name, ignoring case, and sets a named item's caption or picture
 * before showing. The const lookups reuse the non-const ones, and each setter returns false
 * without changing anything when the band or item is absent.
 */
#include "ReportLayout.h"

namespace Report {

Item* Section::item(const QString& itemName)
{
    // The first match in list order wins, so of two items whose names differ only in case, the
    // later one is never found.
    for (Item& it : items)
        if (it.name.compare(itemName, Qt::CaseInsensitive) == 0)
            return &it;
    return nullptr;
}

const Item* Section::item(const QString& itemName) const
{
    return const_cast<Section*>(this)->item(itemName);
}

Layout::Layout(const QString& layoutName) : name(layoutName) {}

Section* Layout::section(const QString& sectionName)
{
    for (Section* s : {&reportHeader, &pageHeader, &detail, &pageFooter, &reportFooter})
        if (s->name.compare(sectionName, Qt::CaseInsensitive) == 0)
            return s;
    return nullptr;
}

const Section* Layout::section(const QString& sectionName) const
{
    return const_cast<Layout*>(this)->section(sectionName);
}

Item* Layout::item(const QString& sectionName, const QString& control)
{
    Section* s = section(sectionName);
    return s ? s->item(control) : nullptr;
}

bool Layout::setCaption(const QString& sectionName, const QString& control, const QString& text)
{
    Item* it = item(sectionName, control);
    if (!it)
        return false;
    it->text = text;
    return true;
}

bool Layout::setPicture(const QString& sectionName, const QString& control, const QImage& picture)
{
    Item* it = item(sectionName, control);
    // A picture is set only on a Picture item; a Label or Field of that name gives false.
    if (!it || it->kind != ItemKind::Picture)
        return false;
    it->picture = picture;
    return true;
}

} // namespace Report
