#pragma once

#include <QDialog>

class AppContext;

class About : public QDialog
{
    Q_OBJECT
public:
    explicit About(AppContext& context, QWidget* parent = nullptr);
    // Shows the window modally over its parent; returns when it has closed.
    int runModal();

private:
    AppContext& m_context;
};
