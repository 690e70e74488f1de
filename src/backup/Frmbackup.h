#pragma once

#include <QWidget>

class AppContext;

class Frmbackup : public QWidget
{
    Q_OBJECT
public:
    explicit Frmbackup(AppContext& context, QWidget* parent = nullptr);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    AppContext& m_context;
};
