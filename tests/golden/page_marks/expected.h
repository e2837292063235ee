#define H_Page_Marks  100
