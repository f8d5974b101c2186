// The grammar (lowest precedence first):
//   expr  := term (("+" | "-") term)*
//   term  := power (("*" | "/") power)*
//   power := unary ("^" power)?          right-associative
//   unary := "-" unary | primary         so -2^2 is (-2)^2
//   primary := "(" expr [")"] | number   an unclosed parenthesis is tolerated
// It is evaluated with an explicit operator stack instead of recursive descent, so a query
// of a hundred thousand "(" costs memory, not the stack.
#include "launcher/calculator.hpp"

#include <charconv>
#include <cmath>
#include <limits>
#include <vector>

#include "text/unicode_text.hpp"

namespace brumeta::launcher::calculator {
namespace {

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

bool accepted(std::string_view s) {
    bool digit = false;
    for (const char c : s) {
        if (is_digit(c)) {
            digit = true;
            continue;
        }
        switch (c) {
        case ' ':
        case '+':
        case '-':
        case '*':
        case '/':
        case '^':
        case '(':
        case ')':
        case '.':
            break;
        default:
            return false;
        }
    }
    return digit;
}

// A run of digits and dots: at most one dot and at least one digit ("5.", ".5", "007").
std::optional<double> number(std::string_view run) {
    std::size_t dots = 0;
    bool nonzero_integer_part = false;
    for (const char c : run) {
        if (c == '.') {
            ++dots;
        } else if (dots == 0 && c != '0') {
            nonzero_integer_part = true;
        }
    }
    if (dots > 1 || run.size() == dots) {
        return std::nullopt;
    }
    double value = 0;
    const auto [end, ec] = std::from_chars(run.data(), run.data() + run.size(), value);
    if (ec == std::errc::result_out_of_range) {
        // Decimal conversion rounds what is too large to infinity and what is too small to zero.
        return nonzero_integer_part ? std::numeric_limits<double>::infinity() : 0.0;
    }
    if (ec != std::errc() || end != run.data() + run.size()) {
        return std::nullopt;
    }
    return value;
}

enum class Op : char { open = '(', negate = '~', add = '+', sub = '-', mul = '*', div = '/', pow = '^' };

int precedence(Op op) {
    switch (op) {
    case Op::add:
    case Op::sub:
        return 1;
    case Op::mul:
    case Op::div:
        return 2;
    case Op::pow:
        return 3;
    case Op::negate:
        return 4;
    case Op::open:
        break;
    }
    return 0;
}

class Machine {
  public:
    // Applies the operator on top of the stack; false when the evaluation gives nothing.
    bool reduce() {
        const Op op = ops_.back();
        ops_.pop_back();
        if (op == Op::negate) {
            values_.back() = -values_.back();
            return true;
        }
        const double right = values_.back();
        values_.pop_back();
        double& left = values_.back();
        switch (op) {
        case Op::add:
            left += right;
            break;
        case Op::sub:
            left -= right;
            break;
        case Op::mul:
            left *= right;
            break;
        case Op::div:
            if (right == 0.0) {
                return false;
            }
            left /= right;
            break;
        case Op::pow:
            left = std::pow(left, right);
            break;
        case Op::open:
        case Op::negate:
            break;
        }
        return true;
    }

    // Reduces everything above the innermost "(" that binds tighter than `op` (or as tight,
    // for the left-associative operators), then pushes it.
    bool push_binary(Op op) {
        const int p = precedence(op);
        const bool right_assoc = op == Op::pow;
        while (!ops_.empty() && ops_.back() != Op::open) {
            const int top = precedence(ops_.back());
            if (top < p || (top == p && right_assoc)) {
                break;
            }
            if (!reduce()) {
                return false;
            }
        }
        ops_.push_back(op);
        return true;
    }

    // A ")": closes the innermost open parenthesis. No open parenthesis is left over text.
    bool close() {
        while (!ops_.empty() && ops_.back() != Op::open) {
            if (!reduce()) {
                return false;
            }
        }
        if (ops_.empty()) {
            return false;
        }
        ops_.pop_back();
        return true;
    }

    // End of text: unclosed parentheses count as closed.
    std::optional<double> finish() {
        while (!ops_.empty()) {
            if (ops_.back() == Op::open) {
                ops_.pop_back();
                continue;
            }
            if (!reduce()) {
                return std::nullopt;
            }
        }
        return values_.back();
    }

    void push_prefix(Op op) { ops_.push_back(op); }
    void push_value(double v) { values_.push_back(v); }

  private:
    std::vector<Op> ops_;
    std::vector<double> values_;
};

} // namespace

std::optional<double> evaluate(std::string_view input) {
    const std::string_view s = text::trim(input);
    if (s.empty() || !accepted(s)) {
        return std::nullopt;
    }
    Machine machine;
    bool want_operand = true;
    std::size_t i = 0;
    while (true) {
        while (i < s.size() && s[i] == ' ') {
            ++i;
        }
        if (i == s.size()) {
            break;
        }
        const char c = s[i];
        if (want_operand) {
            if (c == '-') {
                machine.push_prefix(Op::negate);
                ++i;
            } else if (c == '(') {
                machine.push_prefix(Op::open);
                ++i;
            } else if (is_digit(c) || c == '.') {
                const std::size_t start = i;
                while (i < s.size() && (is_digit(s[i]) || s[i] == '.')) {
                    ++i;
                }
                auto value = number(s.substr(start, i - start));
                if (!value) {
                    return std::nullopt;
                }
                machine.push_value(*value);
                want_operand = false;
            } else {
                return std::nullopt;
            }
            continue;
        }
        if (c == '+' || c == '-' || c == '*' || c == '/' || c == '^') {
            if (!machine.push_binary(static_cast<Op>(c))) {
                return std::nullopt;
            }
            want_operand = true;
            ++i;
        } else if (c == ')') {
            if (!machine.close()) {
                return std::nullopt;
            }
            ++i;
        } else {
            // A number or "(" right after an operand: text left over after the expression.
            return std::nullopt;
        }
    }
    if (want_operand) {
        return std::nullopt;
    }
    auto value = machine.finish();
    if (!value || !std::isfinite(*value)) {
        return std::nullopt;
    }
    return value;
}

} // namespace brumeta::launcher::calculator
