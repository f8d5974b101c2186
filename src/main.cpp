#include <string>
#include <vector>

#include "app/startup.hpp"

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    return brumeta::app::run_program(arguments);
}
