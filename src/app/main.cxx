#include <cstdio>

int main() {
    std::puts("magbeads");
    return 0;
}
