#pragma once

#include <QDialog>
#include <QStringList>

namespace kalvent::charts {
class TCycle;
class TRENDEM;
} // namespace kalvent::charts

namespace kalvent::ui {

class TAideVar;
class TComparaison;
class TDiagramme;
class TFichMDGB;
class TFichSAISIEUNI;
class TFichSAISIEVAR;
class TVRQLBR1;

// The program's windows, each created once, in this order: the start form,
// the uniform-load window, the load-cycle window, the help window, the
// example-diagram window, the efficiency window, the cycle window and the
// English message dialog. Every window but the start form has the start form
// as parent, so deleting the start form deletes them all.
class Windows {
public:
    static Windows& instance();

    // Creates every window (once; a second call does nothing) and hands the
    // windows that open others the instances they open.
    void createAll();
    // Deletes every window; call before the application object goes.
    void destroyAll();
    bool created() const { return m_start != nullptr; }

    TVRQLBR1* startForm() const { return m_start; }
    TFichSAISIEUNI* saisieUni() const { return m_uniform; }
    TFichSAISIEVAR* saisieVar() const { return m_cycle; }
    TAideVar* aideVar() const { return m_help; }
    TDiagramme* diagramme() const { return m_diagram; }
    charts::TRENDEM* rendem() const { return m_efficiency; }
    charts::TCycle* cycle() const { return m_cycleDiagram; }
    TFichMDGB* fichMDGB() const { return m_message; }
    // The comparison window, created on its first use with the start form
    // as parent; null before createAll().
    TComparaison* comparaison();

    // Object names of the windows in the order they were created.
    const QStringList& creationOrder() const { return m_order; }

private:
    Windows() = default;

    TVRQLBR1* m_start = nullptr;
    TFichSAISIEUNI* m_uniform = nullptr;
    TFichSAISIEVAR* m_cycle = nullptr;
    TAideVar* m_help = nullptr;
    TDiagramme* m_diagram = nullptr;
    charts::TRENDEM* m_efficiency = nullptr;
    charts::TCycle* m_cycleDiagram = nullptr;
    TFichMDGB* m_message = nullptr;
    TComparaison* m_comparison = nullptr;
    QStringList m_order;
};

} // namespace kalvent::ui
