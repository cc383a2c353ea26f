#include "platform/Modal.h"

// Stub until the modal seam lands.
namespace kalvent::platform {
namespace {
ModalHandler g_handler;
} // namespace
int showModal(QDialog& window) { return g_handler ? g_handler(window) : window.exec(); }
void setModalHandler(ModalHandler handler) { g_handler = std::move(handler); }
QStringList& shownWindows()
{
    static QStringList shown;
    return shown;
}
} // namespace kalvent::platform
