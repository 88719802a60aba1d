// Entry point; the start-up sequence comes with the application shell.
int main() { return 0; }
