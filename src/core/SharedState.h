#pragma once

#include "core/ApplicationRecord.h"
#include "core/Types.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kalvent {

// A text of the list, up to 30 bytes held in place: a list of a million
// entries makes no allocation for its texts.
struct ListedText {
    std::uint8_t length = 0;
    std::array<char, kTextCapacity> bytes{};

    std::string_view view() const { return {bytes.data(), length}; }
    operator std::string_view() const { return view(); }
    std::size_t size() const { return length; }
    // Cut to 30 bytes.
    void assign(std::string_view text);
    bool operator==(const ListedText& other) const { return view() == other.view(); }
};

// One entry of the list of saved applications. Texts are the record's
// Windows-1252 bytes, significant part only, cut to 30: the comparisons of
// the listing work on these byte codes.
struct BrowserEntry {
    ListedText reference;
    ListedText customer;
    std::int32_t position = 0;
};

struct LastLookupValues {
    std::int32_t maxTorque = 0;
    std::int32_t wormThreads = 0;
    std::int32_t wheelTeeth = 0;
};

// State of the English message dialog: the text, the three button captions
// (an empty caption hides the button) and the answer.
struct MessageDialogState {
    std::string text; // UTF-8
    std::string captions[3];
    std::uint8_t result = 0;
};

// Everything the windows share about the application being worked on.
// Texts meant for people (Reference, Customer, notices) are UTF-8 and hold
// only characters that Windows-1252 can store, at most 30 of them.
struct SharedStateData {
    std::uint8_t CycleReferenceShaft = 0;
    SelectionResult Main;
    SelectionResult Alternative;
    bool Modified = false;
    std::int32_t RecordNumber = 0;
    LastLookupValues LastLookup;
    std::string Customer;
    std::string Reference;
    float ShownSlidingFactor = 0;
    float MotorSpeed = 0; // rpm at the input shaft
    std::uint8_t CurrentLanguage = French;
    std::uint8_t MenuMode = 0; // 0 none, 1 new, 2 read, 3 delete
    ApplicationRecord CurrentApplication;
    MessageDialogState MessageDialog;
    std::vector<BrowserEntry> BrowserIndex;
};

// The one process-wide object; all zero at start. Tests reset it with
// `SharedState = SharedStateData{};`.
extern SharedStateData SharedState;

// Cuts a UTF-8 text to its first 30 characters (code points).
std::string CutTo30(const std::string& utf8);

} // namespace kalvent
