// install: placeholder until the installer lands.
int main() { return 0; }
