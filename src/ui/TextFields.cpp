/*
 * Filters the text of a line edit as it changes, so that the field holds storable characters
 * within the length limit and the cursor keeps its place; the edit owns its validator.
 */
#include "ui/TextFields.h"

#include "storage/Windows1252.h"

#include <QLineEdit>
#include <algorithm>

namespace kalvent::ui {

StorableTextValidator::StorableTextValidator(QObject* parent) : QValidator(parent) {}

QValidator::State StorableTextValidator::validate(QString& input, int& pos) const
{
    // Drop what cannot be stored, moving the cursor back by the characters
    // dropped before it.
    QString kept;
    kept.reserve(input.size());
    int newPos = pos;
    for (qsizetype i = 0; i < input.size(); ++i) {
        if (storage::IsStorable(input.at(i)))
            kept.append(input.at(i));
        else if (i < pos)
            --newPos;
    }
    if (kept.size() > kStorableTextLength)
        kept.truncate(kStorableTextLength);
    input = kept;
    // With the cursor at 3 and one dropped character before it, pos becomes 2; after a cut it
    // cannot exceed the new length.
    pos = std::min(newPos, static_cast<int>(input.size()));
    return Acceptable;
}

void StorableTextValidator::fixup(QString& input) const
{
    input = StorableText(input);
}

void MakeStorableTextField(QLineEdit& edit)
{
    edit.setMaxLength(kStorableTextLength);
    edit.setValidator(new StorableTextValidator(&edit));
}

} // namespace kalvent::ui
