#include "app/startup.hpp"

int main() {
    return brumeta::app::run();
}
