/*
 * Hands out the program's windows, building each on its first request and keeping it in a guarded
 * pointer for later ones. The accessors share one template, which creates a missing window as a
 * child of the start form, or without a parent when there is none, and records its object name.
 * Deletion starts with the start form, which takes its children along, and then covers whatever is
 * left.
 */
#include "ui/Windows.h"

#include "charts/CycleCode.h"
#include "charts/RendementCode.h"
#include "ui/AideCode.h"
#include "ui/ComparisonWindow.h"
#include "ui/DiagrammeCode.h"
#include "ui/FichMDGBCode.h"
#include "ui/SAISIEUNICode.h"
#include "ui/SAISIEVARCode.h"
#include "ui/VRQLBRCODE.h"

#include <type_traits>

namespace kalvent::ui {

Windows& Windows::instance()
{
    static Windows windows;
    return windows;
}

template <typename Window> Window* Windows::window(QPointer<Window>& slot)
{
    // A QPointer turns null when its object is destroyed, so a window deleted elsewhere is built
    // anew here and its name enters the order a second time.
    if (slot.isNull()) {
        Window* made = nullptr;
        // The windows that open others are handed this registry.
        if constexpr (std::is_constructible_v<Window, QWidget*, Windows&>)
            made = new Window(m_start, *this);
        else
            made = new Window(m_start);
        slot = made;
        m_order << made->objectName();
    }
    return slot.data();
}

void Windows::createAll()
{
    if (m_start)
        return;
    deleteWindows(); // made for windows on their own
    m_order.clear();
    m_start = new TVRQLBR1(nullptr, *this);
    m_order << m_start->objectName();
}

TFichSAISIEUNI* Windows::saisieUni()
{
    return window(m_uniform);
}

TFichSAISIEVAR* Windows::saisieVar()
{
    return window(m_cycle);
}

TAideVar* Windows::aideVar()
{
    return window(m_help);
}

TDiagramme* Windows::diagramme()
{
    return window(m_diagram);
}

charts::TRENDEM* Windows::rendem()
{
    return window(m_efficiency);
}

charts::TCycle* Windows::cycle()
{
    return window(m_cycleDiagram);
}

TFichMDGB* Windows::fichMDGB()
{
    return window(m_message);
}

TComparaison* Windows::comparaison()
{
    return window(m_comparison);
}

void Windows::deleteWindows()
{
    // Children of the start form go with it; the others one by one.
    delete m_start;
    // Reset by hand, since this plain pointer does not clear itself; the guarded ones below are
    // already null for deleted children, and deleting null does nothing.
    m_start = nullptr;
    delete m_uniform.data();
    delete m_cycle.data();
    delete m_help.data();
    delete m_diagram.data();
    delete m_efficiency.data();
    delete m_cycleDiagram.data();
    delete m_message.data();
    delete m_comparison.data();
}

void Windows::destroyAll()
{
    deleteWindows();
    m_order.clear();
}

} // namespace kalvent::ui
