#pragma once
// Case-insensitive searches over the item texts of the list-like controls (combo box, list
// box, tree, and the data exchange that selects by text). Each control keeps its texts in
// its own Qt container and hands them in by index.
#include <QString>

#include <functional>

using ItemTextAt = std::function<QString(int index)>;

// The first item after `start`, wrapping round (start -1 or out of range: from item 0),
// whose text begins with `text` (exact: equals it); -1 when none does.
int FindItemText(int count, int start, const QString& text, bool exact, const ItemTextAt& textAt);
// Where `text` goes in a sorted list: after every item that is not greater.
int SortedItemIndex(int count, const QString& text, const ItemTextAt& textAt);
