#pragma once

#include <QWidget>

class AppContext;
class QCheckBox;
class QLabel;
class QPushButton;
class QTimer;

// The exit confirmation, shown after the main window has closed itself: confirm ends the
// program (or, with the backup box ticked, hands over to the backup window); cancel brings a
// new main window back.
class exitpro : public QWidget
{
    Q_OBJECT
public:
    explicit exitpro(AppContext& context, QWidget* parent = nullptr);

    QLabel* Label1;
    QCheckBox* Check1;
    QLabel* k1; // confirm picture
    QLabel* k2; // confirm picture, highlighted; takes the click
    QLabel* c1; // cancel picture
    QLabel* c2; // cancel picture, highlighted; takes the click
    QPushButton* Command1; // outside the visible area: Esc confirms
    QTimer* Timer2;
    QTimer* Timer3;
    QTimer* tmCaptionAnimate;

    void confirm();
    void cancel();

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* picture(const char* name, const QPixmap& pixmap, int left);
    void showNormalPictures();
    void showHighlighted(QLabel* picture); // k2 or c2; the other pair shows normal

    AppContext& m_context;
    bool m_leaving = false; // handed over or cancelled: closing needs nothing more
};
