// velmor's entry point: the main loop between the editor and the reduction unit.
#include <cstdio>

int main()
{
    std::fputs("velmor: the main loop is not built yet\n", stdout);
    return 1;
}
