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

namespace kalvent::ui {

Windows& Windows::instance()
{
    static Windows windows;
    return windows;
}

void Windows::createAll()
{
    if (m_start)
        return;
    m_order.clear();
    m_start = new TVRQLBR1();
    m_order << m_start->objectName();
    m_uniform = new TFichSAISIEUNI(m_start);
    m_order << m_uniform->objectName();
    m_cycle = new TFichSAISIEVAR(m_start);
    m_order << m_cycle->objectName();
    m_help = new TAideVar(m_start);
    m_order << m_help->objectName();
    m_diagram = new TDiagramme(m_start);
    m_order << m_diagram->objectName();
    m_efficiency = new charts::TRENDEM(m_start);
    m_order << m_efficiency->objectName();
    m_cycleDiagram = new charts::TCycle(m_start);
    m_order << m_cycleDiagram->objectName();
    m_message = new TFichMDGB(m_start);
    m_order << m_message->objectName();

    // The windows that open others open these instances.
    m_cycle->setHelpWindow(m_help);
    m_cycle->setCycleWindow(m_cycleDiagram);
    m_cycle->setEfficiencyWindow(m_efficiency);
    m_help->setDiagramWindow(m_diagram);
}

TComparaison* Windows::comparaison()
{
    if (m_start && !m_comparison) {
        m_comparison = new TComparaison(m_start);
        m_order << m_comparison->objectName();
    }
    return m_comparison;
}

void Windows::destroyAll()
{
    delete m_start; // parent of all the others
    m_start = nullptr;
    m_uniform = nullptr;
    m_cycle = nullptr;
    m_help = nullptr;
    m_diagram = nullptr;
    m_efficiency = nullptr;
    m_cycleDiagram = nullptr;
    m_message = nullptr;
    m_comparison = nullptr;
}

} // namespace kalvent::ui
