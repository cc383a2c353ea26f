#pragma once

#include <QDialog>
#include <QPointer>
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

// The program's windows, one of each, and the one way a window reaches
// another: every window that opens another is handed this registry when it
// is created and asks it for the window it opens.
//
// createAll() creates the start form; every other window (the uniform-load
// window, the load-cycle window, the help window, the example-diagram
// window, the efficiency window, the cycle window, the English message
// dialog and the comparison window) is created on its first use, by the
// accessor that hands it out.
// A window created later is created exactly as at start: same constructor,
// same parent (the start form), same object name; each of them sets its
// texts from the current language when it is opened.
//
// Without a start form (a window made on its own, in a test), the accessors
// still create the windows asked for, without a parent; destroyAll() or the
// next createAll() deletes them.
class Windows {
public:
    static Windows& instance();

    // Creates the start form (once; a second call does nothing). Windows
    // made before without a start form are deleted first, so that every
    // window of the program has the start form as parent.
    void createAll();
    // Deletes every window; call before the application object goes.
    void destroyAll();
    bool created() const { return m_start != nullptr; }

    // The start form, or null before createAll().
    TVRQLBR1* startForm() const { return m_start; }
    // Each window, created on the first call.
    TFichSAISIEUNI* saisieUni();
    TFichSAISIEVAR* saisieVar();
    TAideVar* aideVar();
    TDiagramme* diagramme();
    charts::TRENDEM* rendem();
    charts::TCycle* cycle();
    TFichMDGB* fichMDGB();
    TComparaison* comparaison();

    // Object names of the windows in the order they were created, since the
    // last destroyAll(): the start form first, then each window at its
    // first use.
    const QStringList& creationOrder() const { return m_order; }

private:
    Windows() = default;

    // The window held in `slot`, created with the start form as parent (or
    // none) when it is not there yet.
    template <typename Window> Window* window(QPointer<Window>& slot);
    void deleteWindows();

    TVRQLBR1* m_start = nullptr;
    // Guarded, so that a window deleted elsewhere is created again on its
    // next use rather than handed out dangling.
    QPointer<TFichSAISIEUNI> m_uniform;
    QPointer<TFichSAISIEVAR> m_cycle;
    QPointer<TAideVar> m_help;
    QPointer<TDiagramme> m_diagram;
    QPointer<charts::TRENDEM> m_efficiency;
    QPointer<charts::TCycle> m_cycleDiagram;
    QPointer<TFichMDGB> m_message;
    QPointer<TComparaison> m_comparison;
    QStringList m_order;
};

} // namespace kalvent::ui
