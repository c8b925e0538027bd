// The target that makes a precompiled header other targets share (cmake/OrvanePch.cmake,
// cmake/OrvaneTesting.cmake); it is never run.
int main()
{
    return 0;
}
