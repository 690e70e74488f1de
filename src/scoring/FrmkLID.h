#pragma once

#include <QWidget>

class AppContext;

class FrmkLID : public QWidget
{
    Q_OBJECT
public:
    explicit FrmkLID(AppContext& context, QWidget* parent = nullptr);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    AppContext& m_context;
};
