#pragma once
// Lists and combo boxes as the windows use them: entries with a number kept beside each
// (the item data), and sorted lists, which keep their entries in alphabetical order without
// regard to letter case as they are added (the original control's Sorted list).

#include <QComboBox>
#include <QListWidget>
#include <QString>

namespace platform {

// Sorted on or off; a list made sorted is sorted at once.
void SetSorted(QComboBox* box, bool sorted);
void SetSorted(QListWidget* list, bool sorted);
bool IsSorted(const QComboBox* box);
bool IsSorted(const QListWidget* list);

// Adds an entry (at its sorted place in a sorted list, else at the end) with its item data;
// returns its index (the original NewIndex).
int AddItem(QComboBox* box, const QString& text, int itemData = 0);
int AddItem(QListWidget* list, const QString& text, int itemData = 0);

// The item data of an entry; 0 for an index out of range.
int ItemData(const QComboBox* box, int index);
int ItemData(const QListWidget* list, int index);
void SetItemData(QComboBox* box, int index, int itemData);
void SetItemData(QListWidget* list, int index, int itemData);

// The index of the first entry with the item data; -1 when none has it.
int FindItemData(const QComboBox* box, int itemData);

// The index at which a sorted list of these texts takes a new text.
int SortedInsertPosition(const QStringList& texts, const QString& text);

} // namespace platform
