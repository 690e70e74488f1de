/*
 * Keeps bound controls in step with the record view's current row and carries the user's edits
 * back. The constructor hooks currentChanged to redraw every binding and fieldChanged to redraw
 * the bindings of one field. bind and bindPicture register a control and fill it at once. An edit
 * reaches takeEdit unless m_refreshing is set, so a value written into a control by showInControl
 * is not echoed back as an edit.
 */
#include "BoundRecordView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QTextEdit>

BoundRecordView::BoundRecordView(const QString& filePath, const QString& table, QObject* owner)
    : RecordView(filePath, table, owner)
{
    // Connected first, so bound controls show a row before anyone else hears of it.
    connect(this, &RecordView::currentChanged, this, &BoundRecordView::refreshBindings);
    connect(this, &RecordView::fieldChanged, this, &BoundRecordView::refreshField);
}

void BoundRecordView::bind(QWidget* control, const QString& field)
{
    // The field is kept in canonicalField's spelling when it returns one, else as given;
    // refreshField compares names exactly.
    Binding binding{control, canonicalField(field).isEmpty() ? field : canonicalField(field)};
    m_bindings.append(binding);
    connectEdits(control, binding.field);
    showInControl(binding);
}

void BoundRecordView::bindPicture(QWidget* control, const QString& field)
{
    // A picture binding gets no edit connections: the label only shows the stored bytes.
    Binding binding{control, canonicalField(field).isEmpty() ? field : canonicalField(field), true};
    m_bindings.append(binding);
    showInControl(binding);
}

void BoundRecordView::connectEdits(QWidget* control, const QString& field)
{
    auto edited = [this, field](const QVariant& value) {
        // Filters out the change signals that showInControl itself causes.
        if (!m_refreshing)
            takeEdit(field, value);
    };
    if (auto* edit = qobject_cast<QLineEdit*>(control))
        connect(edit, &QLineEdit::textChanged, this, [edited](const QString& t) { edited(t); });
    else if (auto* box = qobject_cast<QCheckBox*>(control))
        connect(box, &QCheckBox::toggled, this, [edited](bool on) { edited(on ? 1 : 0); });
    else if (auto* combo = qobject_cast<QComboBox*>(control))
        connect(combo, &QComboBox::currentTextChanged, this,
                [edited](const QString& t) { edited(t); });
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(control))
        connect(plain, &QPlainTextEdit::textChanged, this,
                [edited, plain] { edited(plain->toPlainText()); });
    else if (auto* rich = qobject_cast<QTextEdit*>(control))
        connect(rich, &QTextEdit::textChanged, this,
                [edited, rich] { edited(rich->toPlainText()); });
}

void BoundRecordView::refreshBindings()
{
    for (const Binding& binding : std::as_const(m_bindings))
        showInControl(binding);
}

void BoundRecordView::refreshField(const QString& field)
{
    // Show the new value in every other control bound to the same field.
    for (const Binding& binding : std::as_const(m_bindings))
        if (binding.field == field)
            showInControl(binding);
}

void BoundRecordView::showInControl(const Binding& binding)
{
    QWidget* control = binding.control;
    // QPointer turns null once the control is destroyed; the binding stays in the list but is
    // skipped.
    if (!control)
        return;
    const QVariant value = field(binding.field);
    // With no current row, every control shows empty text or an unchecked box.
    const QString text = hasCurrent() ? value.toString() : QString();
    m_refreshing = true;
    if (binding.picture) {
        if (auto* label = qobject_cast<QLabel*>(control)) {
            QPixmap picture;
            if (hasCurrent())
                picture.loadFromData(value.toByteArray());
            label->setPixmap(picture);
        }
    } else if (auto* edit = qobject_cast<QLineEdit*>(control)) {
        // The control just edited is refreshed too; the comparison leaves its text and cursor
        // untouched.
        if (edit->text() != text)
            edit->setText(text);
    } else if (auto* label = qobject_cast<QLabel*>(control)) {
        label->setText(text);
    } else if (auto* box = qobject_cast<QCheckBox*>(control)) {
        box->setChecked(hasCurrent() && value.toInt() != 0);
    } else if (auto* combo = qobject_cast<QComboBox*>(control)) {
        if (combo->isEditable())
            combo->setEditText(text);
        else
            combo->setCurrentIndex(combo->findText(text));
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(control)) {
        if (plain->toPlainText() != text)
            plain->setPlainText(text);
    } else if (auto* rich = qobject_cast<QTextEdit*>(control)) {
        if (rich->toPlainText() != text)
            rich->setPlainText(text);
    }
    m_refreshing = false;
}
