#pragma once

#include "storage/Windows1252.h"

#include <QString>
#include <QValidator>

class QLineEdit;

namespace kalvent::ui {

// The reference and customer fields: only characters that the data file can
// store (Windows-1252), at most 30. Typed or pasted text keeps its storable
// characters; the others are dropped.
class StorableTextValidator : public QValidator {
    Q_OBJECT
public:
    explicit StorableTextValidator(QObject* parent = nullptr);
    State validate(QString& input, int& pos) const override;
    void fixup(QString& input) const override;
};

inline constexpr int kStorableTextLength = 30;

// Makes `edit` a reference or customer field: the validator and a maximum
// length of 30.
void MakeStorableTextField(QLineEdit& edit);

// `text` without its unstorable characters, cut to 30: the data file's rule.
using storage::StorableText;

} // namespace kalvent::ui
