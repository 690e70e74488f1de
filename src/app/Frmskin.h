#pragma once

#include <QWidget>

class AppContext;
class QLabel;
class QPushButton;

// The small window shown after a theme was chosen: it says the change is done, and its
// confirm button (or Esc) brings the main window back, loaded anew in the new theme.
class Frmskin : public QWidget
{
    Q_OBJECT
public:
    explicit Frmskin(AppContext& context, QWidget* parent = nullptr);

    QLabel* Label3_0;      // the message
    QLabel* k1;            // confirm button, normal look (mouse elsewhere)
    QLabel* k2;            // confirm button, highlighted (mouse on it); a click on either confirms
    QPushButton* Command1; // outside the window; Esc presses it, which confirms

protected:
    void closeEvent(QCloseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void showNormalButton();
    void confirm();

    AppContext& m_context;
    bool m_mainShown = false;
};
