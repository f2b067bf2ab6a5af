#pragma once
// Whether a shown window lets its user read what it shows: each visible control's text
// whole, no control over a sibling, nothing outside its parent. The screens test walks
// every window of MervanWin's screens table with it; a window test can call it too.
//
// What is looked at, in the window's own fonts and style:
//  - a label, push button, check box, radio button or tool button with text: its size
//    hint (the width its text needs) against its width, unless the text is elided on
//    purpose (ends in "…") and the whole text is in its tool tip, and a line of it in its
//    height; a group box's title;
//  - a line edit (a date, a CNPJ, a description), a combo box (editable or not) and a date
//    or number box: the text shown whole, in width and height, in its edit field;
//  - a tab widget's titles whole on their tabs, every tab on its bar;
//  - a grid or tree: each shown column as wide as its header text and the widest value
//    of the rows in view; a column that shows values has a header; a column with room in
//    view for its title shows it there; no scrolled column lies half under the columns a
//    grid keeps in view (its frozen ones); a view without scroll bars holds nothing past
//    its edges;
//  - siblings that overlap, a control reaching past its parent's edge, a window reaching
//    past its screen's, a toolbar with items behind its extension button and the icons of
//    a toolbar of more than one size.

#include <QList>
#include <QString>

class QWidget;

namespace platform {

struct FitProblem {
    QString control;  // the control's path of object names (class names where unnamed)
    QString text;     // the text that does not fit (or the sibling it covers)
    QString what;     // what is wrong, with the sizes in pixels
};

// The problems of the window (shown); empty when everything fits.
QList<FitProblem> WindowFitProblems(QWidget* window);

// "<control> \"<text>\": <what>"
QString FitProblemText(const FitProblem& problem);

} // namespace platform
