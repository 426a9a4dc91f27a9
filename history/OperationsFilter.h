#pragma once

// Which operations the history lists: all, money in, or money out.
enum class OperationsFilter { none, income, expenses };
