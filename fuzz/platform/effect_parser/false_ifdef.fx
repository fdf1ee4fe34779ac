float4 VS(float4 p : POSITION) : POSITION { return p; }
float4 PS() : COLOR0 { return 1; }
#ifdef NOT_DEFINED
technique Hidden { pass { VertexShader = compile vs_2_0 VS(); PixelShader = compile ps_2_0 PS(); } }
#else
technique Shown { pass { VertexShader = compile vs_2_0 VS(); PixelShader = compile ps_2_0 PS(); } }
#endif
#if 0
technique Gone { pass { } }
#endif
