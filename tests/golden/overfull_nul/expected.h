#define H_Overfull    1
