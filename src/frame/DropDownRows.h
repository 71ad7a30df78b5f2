#pragma once
// Drop-down lists that show a given number of rows at a time.

class QComboBox;

namespace lexmint {

// Makes the list of box show rows rows at a time and scroll the rest. Styles that open
// the list as a menu holding every item (Fusion, for one) ignore the combo box's
// maxVisibleItems; such a box gets a style of its own that opens a scrolling list.
void SetDropDownRows(QComboBox *box, int rows);

} // namespace lexmint
