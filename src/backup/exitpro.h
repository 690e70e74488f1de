#pragma once

#include <QWidget>

class AppContext;

class exitpro : public QWidget
{
    Q_OBJECT
public:
    explicit exitpro(AppContext& context, QWidget* parent = nullptr);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    AppContext& m_context;
};
