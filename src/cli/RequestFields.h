#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kalvent::cli {

// One value of a request as the rules below read it, taken from a
// QJsonValue or straight from a batch line: the same types and the same
// contents. Texts and list items live in the Fields that hold the value.
struct Field {
    enum Type { Number, Text, List, Other };
    Type type = Other;
    double number = 0;       // Number: QJsonValue::toDouble()
    std::string_view text;   // Text: the string, UTF-8
    std::uint32_t first = 0; // List: its items, Fields::items[first, first + count)
    std::uint32_t count = 0;
};

// A request's values by key, in QJsonObject's order of keys.
struct Fields {
    std::vector<std::pair<std::string_view, Field>> entries;
    std::vector<Field> items;
    std::deque<std::string> texts; // keys and texts taken from Qt's values

    void clear()
    {
        entries.clear();
        items.clear();
        texts.clear();
    }
    const Field* find(std::string_view key) const
    {
        for (const auto& entry : entries) {
            if (entry.first == key)
                return &entry.second;
        }
        return nullptr;
    }
    bool contains(std::string_view key) const { return find(key) != nullptr; }
    const Field& value(std::string_view key) const
    {
        static const Field none;
        const Field* f = find(key);
        return f != nullptr ? *f : none;
    }
    const Field& item(const Field& list, std::size_t i) const { return items[list.first + i]; }
    std::string_view keep(std::string text) { return texts.emplace_back(std::move(text)); }
};

} // namespace kalvent::cli
