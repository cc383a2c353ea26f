/*
 * Builds a framed box of radio buttons whose ids in the button group are their positions, so an id
 * from the group serves directly as an item index. The constructor creates the buttons, spaces
 * them evenly and forwards the group's signals; later calls move, relabel or query the same
 * buttons.
 */
#include "platform/RadioGroup.h"

#include <QButtonGroup>
#include <QRadioButton>
#include <QSignalBlocker>

#include <algorithm>

namespace kalvent::platform {

namespace {
constexpr int kItemHeight = 17;
constexpr int kItemLeft = 8;
} // namespace

RadioGroup::RadioGroup(const QString& name, const QRect& geometry, int count, QWidget* parent)
    : QGroupBox(parent), m_group(new QButtonGroup(this))
{
    setObjectName(name);
    setGeometry(geometry);
    const int top = 16;
    // The remainder of the division stays empty at the bottom, and a count of 0 divides by 1. With
    // height 100 and 3 items, step is 80 / 3 = 26 and the items start at 20, 46 and 72.
    const int step = (geometry.height() - top - 4) / std::max(count, 1);
    for (int i = 0; i < count; ++i) {
        auto* item = new QRadioButton(this);
        item->setObjectName(name + QStringLiteral("Item%1").arg(i));
        item->setGeometry(kItemLeft, top + i * step + (step - kItemHeight) / 2,
                          geometry.width() - 2 * kItemLeft, kItemHeight);
        m_group->addButton(item, i);
        m_items.push_back(item);
    }
    connect(m_group, &QButtonGroup::idClicked, this, &RadioGroup::clicked);
    // Changing the choice toggles two buttons, the old one off and the new one on; only the second
    // is passed on.
    connect(m_group, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        if (checked)
            emit selected(id);
    });
}

void RadioGroup::placeItems(int top, int step, int width)
{
    for (int i = 0; i < count(); ++i)
        m_items[static_cast<std::size_t>(i)]->setGeometry(kItemLeft, top + i * step, width,
                                                          kItemHeight);
}

QRadioButton* RadioGroup::item(int index) const
{
    return index >= 0 && index < count() ? m_items[static_cast<std::size_t>(index)] : nullptr;
}

int RadioGroup::itemIndex() const
{
    return m_group->checkedId();
}

void RadioGroup::clearSelection()
{
    // An exclusive group keeps one item checked; let go of it for a moment.
    const QSignalBlocker blocker(m_group);
    m_group->setExclusive(false);
    for (QRadioButton* item : m_items)
        item->setChecked(false);
    m_group->setExclusive(true);
}

// Surplus texts are ignored; items without a text keep theirs.
void RadioGroup::setItems(const QStringList& texts)
{
    for (int i = 0; i < count() && i < texts.size(); ++i)
        m_items[static_cast<std::size_t>(i)]->setText(texts[i]);
}

} // namespace kalvent::platform
