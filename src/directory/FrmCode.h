#pragma once

#include <QWidget>

class AppContext;

class FrmCode : public QWidget
{
    Q_OBJECT
public:
    explicit FrmCode(AppContext& context, QWidget* parent = nullptr);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    AppContext& m_context;
};
