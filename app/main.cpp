// zendra: the children's book app.
int main(int argc, char** argv) { return 0; }
