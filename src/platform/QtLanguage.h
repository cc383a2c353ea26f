#pragma once

#include "core/Types.h"

#include <QString>

namespace kalvent::platform {

// Qt's own texts (the print, preview and file dialogs, the standard
// buttons, the edit menus) in the program's language. French installs Qt's
// French translation from Qt's translations folder; English removes it, so
// that Qt speaks its own English. Returns whether Qt's texts are now in the
// language asked for: false for French when the translation is not
// installed, and Qt then keeps its English.
bool UseQtLanguage(Language language);

// The file of Qt's French translation that UseQtLanguage loads.
QString QtFrenchTranslationFile();

} // namespace kalvent::platform
