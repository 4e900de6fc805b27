// Linked with one whole library and only the libraries it declares below it:
// a symbol taken from a higher layer stays undefined and the link fails.
int main() { return 0; }
