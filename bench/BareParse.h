#pragma once

#include <simdjson.h>

#include <cstddef>

// The lower bound of any decoding: simdjson's parse with every key and value touched.
std::size_t walk(simdjson::dom::element value);
