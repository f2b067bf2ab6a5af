/*
 * Keeps combo boxes and list widgets in case-insensitive order on request, and reads and writes
 * the number stored with an entry. Whether a widget is sorted lives on the widget itself, as a
 * dynamic property that SetSorted writes and AddItem reads through IsSorted. AddItem finds its
 * place by binary search, so entries of a sorted widget must already be in that order when it
 * runs.
 */
#include "ListHelpers.h"

#include <algorithm>

namespace platform {

namespace {
const char* kSorted = "mervanSorted";

QStringList Texts(const QComboBox* box) {
    QStringList t;
    for (int i = 0; i < box->count(); ++i) t << box->itemText(i);
    return t;
}
QStringList Texts(const QListWidget* list) {
    QStringList t;
    for (int i = 0; i < list->count(); ++i) t << list->item(i)->text();
    return t;
}
} // namespace

int SortedInsertPosition(const QStringList& texts, const QString& text) {
    // After the entries equal to it, so equal texts keep the order they were added in.
    const auto it = std::upper_bound(texts.begin(), texts.end(), text, [](const QString& a, const QString& b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    // For "Ana", "bruno", "Carla", the new text "BRUNO" gives 2, just after its equal.
    return int(it - texts.begin());
}

void SetSorted(QComboBox* box, bool sorted) {
    box->setProperty(kSorted, sorted);
    if (!sorted) return;
    QList<std::pair<QString, QVariant>> items;
    // Texts and data are copied out first, because clear() destroys the entries.
    for (int i = 0; i < box->count(); ++i) items.append({box->itemText(i), box->itemData(i)});
    std::stable_sort(items.begin(), items.end(), [](const auto& a, const auto& b) {
        return a.first.compare(b.first, Qt::CaseInsensitive) < 0;
    });
    box->clear();
    for (const auto& [text, data] : items) box->addItem(text, data);
}

void SetSorted(QListWidget* list, bool sorted) {
    list->setProperty(kSorted, sorted);
    if (!sorted) return;
    // Re-add in case-insensitive order, keeping each entry's data.
    QList<QListWidgetItem*> items;
    while (list->count()) items << list->takeItem(0);
    // takeItem hands over ownership, so until they are added back these items belong to no list.
    std::stable_sort(items.begin(), items.end(), [](QListWidgetItem* a, QListWidgetItem* b) {
        return a->text().compare(b->text(), Qt::CaseInsensitive) < 0;
    });
    for (QListWidgetItem* i : items) list->addItem(i);
}

// A widget never passed to SetSorted has no such property; the invalid QVariant reads as false, so
// it counts as unsorted.
bool IsSorted(const QComboBox* box) { return box->property(kSorted).toBool(); }
bool IsSorted(const QListWidget* list) { return list->property(kSorted).toBool(); }

int AddItem(QComboBox* box, const QString& text, int itemData) {
    const int at = IsSorted(box) ? SortedInsertPosition(Texts(box), text) : box->count();
    box->insertItem(at, text, itemData);
    return at;
}

int AddItem(QListWidget* list, const QString& text, int itemData) {
    const int at = IsSorted(list) ? SortedInsertPosition(Texts(list), text) : list->count();
    auto* item = new QListWidgetItem(text);
    item->setData(Qt::UserRole, itemData);
    list->insertItem(at, item);
    return at;
}

int ItemData(const QComboBox* box, int index) {
    // A result of 0 may also be a stored 0.
    return (index >= 0 && index < box->count()) ? box->itemData(index).toInt() : 0;
}

int ItemData(const QListWidget* list, int index) {
    return (index >= 0 && index < list->count()) ? list->item(index)->data(Qt::UserRole).toInt() : 0;
}

void SetItemData(QComboBox* box, int index, int itemData) {
    if (index >= 0 && index < box->count()) box->setItemData(index, itemData);
}

void SetItemData(QListWidget* list, int index, int itemData) {
    if (index >= 0 && index < list->count()) list->item(index)->setData(Qt::UserRole, itemData);
}

int FindItemData(const QComboBox* box, int itemData) {
    for (int i = 0; i < box->count(); ++i)
        if (box->itemData(i).toInt() == itemData) return i;
    return -1;
}

} // namespace platform
