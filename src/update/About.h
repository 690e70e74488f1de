#pragma once

#include "AboutSequences.h"

#include <QDialog>
#include <QStringList>
#include <array>

class AppContext;
class QColor;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

// The About window: who made the program and how to reach them, as four lines that scroll
// upwards without end, two of them changing colour, and a credit line that tightens itself.
class About : public QDialog
{
    Q_OBJECT
public:
    explicit About(AppContext& context, QWidget* parent = nullptr);
    // Shows the window modally over its parent; returns when it has closed.
    int runModal();

    static constexpr int widthTwips = 8400;
    static constexpr int heightTwips = 7200;
    static constexpr int recycleTopTwips = heightTwips - 1500;

    // The credit line as it is stored: letters spread out, "." between the words.
    static QString creditLine();

    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QLineEdit* Text1 = nullptr;
    QPushButton* Command1 = nullptr;
    QTimer* Timer10 = nullptr;
    QTimer* Timer1 = nullptr;
    QTimer* Timer3 = nullptr;

    int lineCounter() const { return m_lineCounter; }
    int colourIndex() const { return m_colourIndex; }
    int labelTop(int index) const { return m_tops.at(index); } // twips
    const QStringList& lines() const { return m_lines; }

public slots:
    void onTimer10Tick(); // scrolling
    void onTimer1Tick();  // colours
    void onTimer3Tick();  // credit line
    void onCommand1Click();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    static void setTextColour(QLabel* label, const QColor& colour);
    void fillLines();
    void placeLabel(int index);

    AppContext& m_context;
    std::array<QLabel*, AboutSequences::labelCount> m_labels{};
    std::array<int, AboutSequences::labelCount> m_tops{};
    QStringList m_lines;
    int m_lineCounter = 0;
    int m_colourIndex = 0;
    QString m_find;
    QString m_replace;
};
