#pragma once

class QLabel;

// A caption such as " :کد" holds its colon before the word. Read right to left, as the window
// around it is, the colon would stand right of the word, away from the box to its left; read
// left to right, the colon stands left of the word, next to its box, as the printed sheet has
// it. Sets the caption's own direction to left to right; its text is not changed, and its
// alignment keeps the side it had on screen.
void keepColonBesideBox(QLabel* caption);
