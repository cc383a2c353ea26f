#include "platform/Modal.h"

#include <QStringList>

namespace kalvent::platform {
namespace {

ModalHandler g_handler;
int g_depth = 0;

// Keeps the depth right when the window's handler throws.
struct DepthGuard {
    DepthGuard() { ++g_depth; }
    ~DepthGuard() { --g_depth; }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;
};

} // namespace

int showModal(QDialog& window)
{
    const DepthGuard depth;
    if (!g_handler)
        return window.exec();

    shownWindows().append(window.objectName());
    // A copy: the handler may install another handler for nested windows.
    const ModalHandler handler = g_handler;
    window.show();
    int result = 0;
    try {
        result = handler(window);
    } catch (...) {
        window.hide();
        throw;
    }
    // Like exec(), the window is hidden again when showModal returns.
    window.hide();
    return result;
}

void setModalHandler(ModalHandler handler)
{
    g_handler = std::move(handler);
}

QStringList& shownWindows()
{
    static QStringList shown;
    return shown;
}

int modalDepth()
{
    return g_depth;
}

} // namespace kalvent::platform
