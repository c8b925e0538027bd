// The program that makes a precompiled header the test programs share
// (cmake/OrvaneTesting.cmake); it is never run.
int main()
{
    return 0;
}
