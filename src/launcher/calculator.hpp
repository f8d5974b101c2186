// Arithmetic typed into the launcher: + - * / ^, parentheses, unary minus, decimal numbers.
#pragma once

#include <optional>
#include <string_view>

namespace brumeta::launcher::calculator {

// The value of the expression, or nothing when the text is not one (letters, a stray token,
// division by zero, a result that is not finite). Never recurses: any nesting depth is safe.
std::optional<double> evaluate(std::string_view text);

} // namespace brumeta::launcher::calculator
