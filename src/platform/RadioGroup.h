#pragma once

#include <QGroupBox>
#include <QStringList>

#include <vector>

class QButtonGroup;
class QRadioButton;

namespace kalvent::platform {

// A radio group: a framed box of radio items laid out top to bottom, at
// most one selected; item i is named <name>Item<i>. clicked(item) is
// emitted only when a person picks an item (or a test clicks one);
// selected(item) whenever an item becomes the selected one, also from code.
// Clearing the selection emits neither.
class RadioGroup : public QGroupBox {
    Q_OBJECT
public:
    // The items share the box's height below its title, each centred in its
    // share, 8 pixels from either side.
    RadioGroup(const QString& name, const QRect& geometry, int count, QWidget* parent);

    // Puts item i at (8, top + i × step), `width` wide and 17 pixels high.
    void placeItems(int top, int step, int width);

    QRadioButton* item(int index) const;
    int count() const { return static_cast<int>(m_items.size()); }
    // -1 when no item is selected.
    int itemIndex() const;
    void clearSelection();
    void setItems(const QStringList& texts);

signals:
    void clicked(int index);
    void selected(int index);

private:
    QButtonGroup* m_group;
    std::vector<QRadioButton*> m_items;
};

} // namespace kalvent::platform
