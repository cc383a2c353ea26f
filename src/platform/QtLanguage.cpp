#include "platform/QtLanguage.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QPointer>
#include <QTranslator>

namespace kalvent::platform {

namespace {

// Installed while the language is French; owned by the application object,
// so that it goes with it.
QPointer<QTranslator> g_french;

} // namespace

QString QtFrenchTranslationFile()
{
    return QDir(QLibraryInfo::path(QLibraryInfo::TranslationsPath))
        .filePath(QStringLiteral("qtbase_fr.qm"));
}

bool UseQtLanguage(Language language)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (app == nullptr)
        return language == English;
    if (language == English) {
        if (g_french)
            QCoreApplication::removeTranslator(g_french);
        return true;
    }
    if (!g_french) {
        auto* translator = new QTranslator(app);
        if (!translator->load(QtFrenchTranslationFile())) {
            delete translator;
            return false;
        }
        g_french = translator;
    }
    // Installing it again only moves it to the front.
    return QCoreApplication::installTranslator(g_french);
}

} // namespace kalvent::platform
