#pragma once

#include "RecordView.h"

#include <QList>
#include <QPointer>

class QWidget;

// A record view whose fields are bound to controls: each bound control shows the current
// row, and the user's edits go back to the view as pending changes, which reach the file on
// commit.
class BoundRecordView : public RecordView
{
    Q_OBJECT
public:
    BoundRecordView(const QString& filePath, const QString& table, QObject* owner = nullptr);

    // Binds a QLineEdit, QLabel, QCheckBox, QComboBox, QPlainTextEdit or QTextEdit to a field.
    void bind(QWidget* control, const QString& field);
    // Binds a QLabel that shows the picture stored as bytes in a field.
    void bindPicture(QWidget* control, const QString& field);

private:
    struct Binding
    {
        QPointer<QWidget> control;
        QString field;
        bool picture = false;
    };

    void refreshBindings();
    void refreshField(const QString& field);
    void showInControl(const Binding& binding);
    void connectEdits(QWidget* control, const QString& field);

    QList<Binding> m_bindings;
    bool m_refreshing = false;
};
