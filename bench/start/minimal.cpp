// A program that does nothing: what starting a process costs with the
// libraries it is linked with, beside which the batch runs are measured.
int main() {
    return 0;
}
