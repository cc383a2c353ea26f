#pragma once

#include <QPixmap>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>

class QAction;
class QButtonGroup;
class QEvent;
class QFrame;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QRadioButton;
class QRect;
class QWidget;

namespace kalvent {
struct RecordText;
struct SelectionResult;
} // namespace kalvent

namespace kalvent::ui {

// What the two load entry windows (uniform load and load cycle) do alike.

// The language of SharedState.CurrentLanguage.
bool IsFrench();
QString Pick(const char* french, const char* english);
// French texts go to the standard box, English ones to the English dialog.
int ShowInLanguageBox(const QString& text, int kind, unsigned buttons);

// A one-line field, 21 pixels high.
QLineEdit* MakeEntryEdit(QWidget* parent, const char* name, int x, int y, int width);
// A hidden white box with a one-pixel frame, holding the help of a field.
QFrame* MakeHelpPanel(QWidget* parent, const char* name, const QRect& geometry);
void SetLabel(QLabel* label, const QString& text);

// The entry of a list box that the user chose: its selected entry, -1 when
// none is selected. The focus alone makes an entry current, not chosen.
int ChosenEntry(const QListWidget& list);
// Rows of the list's font as high as makes whole rows fill the list box
// (platform::ListRowHeight), so that no part of a further row shows.
void ShowWholeRows(QListWidget& list);

// The print images of the tool bar: 0 print available, 1 greyed.
std::array<QPixmap, 2> PrintImages();

// A record's text bytes (Windows-1252) as the fields show them.
QString RecordTextToQString(const RecordText& text);

// Unchecks both shaft items without running a click handler.
void ClearShaftItems(QButtonGroup& group, const std::array<QRadioButton*, 2>& items);

// Texts shared by both windows, in the current language.
void SetShaftTexts(QGroupBox& group, const std::array<QRadioButton*, 2>& items);
void SetFileMenuTexts(QMenu& file, QAction& close, QAction& print, QAction& save,
                      QAction& efficiency);
// The three lines of the sector help panel.
void SetSectorHelpTexts(QLabel* first, QLabel* second, QLabel* third);
// The two lines above the nominal ratio list.
void SetRatioCaptions(QLabel* first, QLabel* second);
// The captions of a proposal's type, exact ratio and expected life.
void SetProposalCaptions(QLabel* type, QLabel* exactRatio, QLabel* life);
// The name of nominal ratio entry 0..kRatioCount-1 of LBRapport.
QString RatioEntryText(int entry);
// The caption of the alternative proposal; hours: its life bound.
QString AlternativeCaption(const QString& hours);

inline constexpr std::int32_t kMinimumLife = 25000; // hours
QString MinimumLifeMessage();
QString SectorRangeMessage();
// The sector is an angle of the wheel in degrees: more than 0, at most 360.
bool SectorInRange(std::int32_t sector);

// Parses the life or sector field into value (0 when it does not convert).
// False, with the message shown and the focus put back on the field, for a
// text that does not convert.
bool ReadWholeField(QLineEdit& field, std::int32_t& value);

// Leaving the life field: a life below the minimum shows the message and
// keeps the focus, and with it the help panel (enter runs again); otherwise
// the panel hides.
void LeaveLifeField(QLineEdit& field, QFrame& panel, const std::function<void()>& enter);

// A focus change between controls of the window, not one that comes and goes
// with the whole window, a menu or a box.
bool IsFocusMoveWithinWindow(const QEvent& event);

// The windows have no cancel button: Escape is taken (true) and closes
// nothing.
bool SwallowEscape(QKeyEvent& event);

// Shows the four values of a proposal.
void ShowProposal(const SelectionResult& result, QLabel* type, QLabel* exactRatio, QLabel* life,
                  QLabel* efficiency);

// Before a save: an application with neither reference nor customer is
// refused (message, false); otherwise both go into
// SharedState.CurrentApplication in the data file's encoding.
bool StoreIdentification();

// The save of both entry windows, as the main menu's MenuMode says: a new
// application (1) is appended, each time it is saved; one that was read
// replaces its record, SharedState.RecordNumber. Returns the record
// written.
std::int32_t SaveEnteredApplication();

// The close question on unsaved changes. No gives them up (reference and
// customer emptied); Yes says how to save and keeps the window open, as
// does a box closed without an answer. The welcome panel of the start form
// shows again either way. Returns whether the window may close.
bool AskToClose();

} // namespace kalvent::ui
