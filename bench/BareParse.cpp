/*
 * Walks a parsed simdjson document recursively and folds key lengths, string lengths and numeric
 * values into one sum, so the result depends on every element. For example, {"ab":[3,"xyz"]} gives
 * 2 + 3 + 3 = 8.
 */
#include "BareParse.h"

// Touches every key and every value so nothing of the parse can be skipped.
std::size_t walk(simdjson::dom::element value)
{
    using simdjson::dom::element_type;
    switch (value.type()) {
    case element_type::ARRAY: {
        // value_unsafe() is used only after type() has picked the matching case, so no error can
        // be pending.
        const simdjson::dom::array array = value.get_array().value_unsafe();
        std::size_t sum = 0;
        for (const auto item : array)
            sum += walk(item);
        return sum;
    }
    case element_type::OBJECT: {
        const simdjson::dom::object object = value.get_object().value_unsafe();
        std::size_t sum = 0;
        for (const auto [key, field] : object)
            sum += key.size() + walk(field);
        return sum;
    }
    case element_type::STRING:
        return value.get_string().value_unsafe().size();
    case element_type::INT64:
        return std::size_t(value.get_int64().value_unsafe());
    case element_type::UINT64:
        return std::size_t(value.get_uint64().value_unsafe());
    case element_type::DOUBLE:
        return std::size_t(value.get_double().value_unsafe());
    case element_type::BOOL:
        return value.get_bool().value_unsafe() ? 1 : 0;
    case element_type::NULL_VALUE:
        return 0;
    }
    return 0;
}
