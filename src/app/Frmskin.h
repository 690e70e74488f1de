#pragma once

#include <QWidget>

class AppContext;

class Frmskin : public QWidget
{
    Q_OBJECT
public:
    explicit Frmskin(AppContext& context, QWidget* parent = nullptr);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    AppContext& m_context;
};
