#pragma once

#include "core/ApplicationRecord.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace kalvent::storage {

// One browser entry's comparison key, computed once: up to 30 bytes,
// zero-padded, with the first 8 as a big-endian number so that most
// comparisons are one integer comparison; and the entry's record number.
struct ListingKey {
    std::uint64_t head;
    std::uint8_t length;
    std::uint8_t key[kTextCapacity + 1];
    std::int32_t position;
};

// The key of a reference: blanks and control bytes (<= 32) cut at both
// ends, A..Z lowered.
ListingKey ReferenceKey(std::string_view text, std::int32_t position);
// The key of a customer: its bytes as stored.
ListingKey CustomerKey(std::string_view text, std::int32_t position);

// The reference and the customer of a stored record (kRecordSize bytes at
// `record`), their significant bytes cut to 30.
std::string_view StoredReference(const std::uint8_t* record);
std::string_view StoredCustomer(const std::uint8_t* record);
// The key of a stored record in the browser's order: 0 by reference, 1 by
// customer.
ListingKey StoredKey(const std::uint8_t* record, int order, std::int32_t position);

// By reference: the keys cut to the shorter length, compared as unsigned
// bytes; a key equals every key that begins with it.
bool ReferenceGreater(const ListingKey& a, const ListingKey& b);
// By customer: unsigned bytes, the shorter of a prefix pair is smaller.
bool CustomerGreater(const ListingKey& a, const ListingKey& b);

// How an order was found; every way gives the same order.
enum class ListingMethod {
    OneSort,    // no two keys equal: the order of the keys
    ClassSorts, // equal keys, a total preorder: each pass as stable sorts of its classes
    Procedure,  // a key is a proper prefix of another: the procedure itself
};

// The record numbers of `keys` (given in file order) in the order the
// browser's procedure leaves them: Shell's sort with the gaps n/2, n/4,
// ..., 1, each pass an insertion sort of every class of entries `gap`
// apart, moving an entry down while the one before it is greater. Keys
// that compare equal keep the order this exact procedure gives them.
std::vector<std::int32_t> ReferenceOrder(std::vector<ListingKey> keys,
                                         ListingMethod* method = nullptr);
std::vector<std::int32_t> CustomerOrder(std::vector<ListingKey> keys,
                                        ListingMethod* method = nullptr);
// ReferenceOrder for order 0, CustomerOrder for order 1.
std::vector<std::int32_t> BrowserOrder(std::vector<ListingKey> keys, int order);

} // namespace kalvent::storage
